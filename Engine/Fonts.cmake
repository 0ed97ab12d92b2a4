# Fonts: sources added to the graphics library.
