#ifndef ENGZLIB_H
#define ENGZLIB_H
#endif
