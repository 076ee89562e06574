// The line editor of the interactive evaluator (libedit), loaded when a terminal session first
// needs it rather than with the program: every other use of scalvane-cli, one expression per
// process above all, starts without mapping and relocating it and the libraries it brings.
#pragma once

#include <histedit.h>

struct LineEditing {
    EditLine* (*el_init)(const char*, FILE*, FILE*, FILE*);
    void (*el_end)(EditLine*);
    int (*el_set)(EditLine*, int, ...);
    int (*el_source)(EditLine*, const char*);
    const char* (*el_gets)(EditLine*, int*);
    History* (*history_init)();
    void (*history_end)(History*);
    int (*history)(History*, HistEvent*, int, ...);
};

// The library's functions, loaded on the first call; nullptr when it cannot be loaded, and the
// caller reads plain lines instead.
const LineEditing* LoadLineEditing();
