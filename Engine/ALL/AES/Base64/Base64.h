#ifndef BASE64_H
#define BASE64_H
#endif
