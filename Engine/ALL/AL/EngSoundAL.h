#ifndef ENGSOUNDAL_H
#define ENGSOUNDAL_H
#endif
