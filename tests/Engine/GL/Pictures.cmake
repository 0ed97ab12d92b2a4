# Tests of Pictures.
