#ifndef ENGMATRIX_H
#define ENGMATRIX_H
#endif
