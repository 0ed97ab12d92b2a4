#ifndef ENGINTERNET_H
#define ENGINTERNET_H
#endif
