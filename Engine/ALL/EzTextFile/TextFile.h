#ifndef TEXTFILE_H
#define TEXTFILE_H
#endif
