# Tests of Fonts.
