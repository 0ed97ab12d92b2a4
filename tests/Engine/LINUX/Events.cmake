# Tests of the event pump and the start-up.
