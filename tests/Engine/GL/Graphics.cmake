# Tests of images, textures, quads, image buffers and dimming.
