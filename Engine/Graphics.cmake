# Images, textures, quads, triangle lists, image buffers, dimming and lights.
