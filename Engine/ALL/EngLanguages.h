#ifndef ENGLANGUAGES_H
#define ENGLANGUAGES_H
#endif
