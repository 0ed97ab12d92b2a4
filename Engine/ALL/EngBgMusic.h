#ifndef ENGBGMUSIC_H
#define ENGBGMUSIC_H
#endif
