#ifndef PREFFOLDER_H
#define PREFFOLDER_H
#endif
