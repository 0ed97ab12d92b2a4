// Linux half.
