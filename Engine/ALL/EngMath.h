#ifndef ENGMATH_H
#define ENGMATH_H
#endif
