#ifndef ENGRANDOM_H
#define ENGRANDOM_H
#endif
