#ifndef ENGFILE_H
#define ENGFILE_H
#endif
