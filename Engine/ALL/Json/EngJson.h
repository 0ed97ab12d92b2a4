#ifndef ENGJSON_H
#define ENGJSON_H
#endif
