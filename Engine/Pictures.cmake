# Pictures: sources added to the graphics library.
