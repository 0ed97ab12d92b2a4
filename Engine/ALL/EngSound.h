#ifndef ENGSOUND_H
#define ENGSOUND_H
#endif
