#ifndef DIRLIST_H
#define DIRLIST_H
#endif
