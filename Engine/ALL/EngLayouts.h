#ifndef ENGLAYOUTS_H
#define ENGLAYOUTS_H
#endif
