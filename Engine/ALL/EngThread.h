#ifndef ENGTHREAD_H
#define ENGTHREAD_H
#endif
