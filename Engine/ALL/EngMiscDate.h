#ifndef ENGMISCDATE_H
#define ENGMISCDATE_H
#endif
