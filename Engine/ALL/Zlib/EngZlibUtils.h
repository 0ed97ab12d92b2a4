#ifndef ENGZLIBUTILS_H
#define ENGZLIBUTILS_H
#endif
