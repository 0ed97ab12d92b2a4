// Advanced materials. This platform has none: asking for them logs "Not
// present", they are never on, and every setter does nothing. The device's
// reset calls EngMaterialsApplyAdvancedMaterialsSetting.
#ifndef ENG_MATERIALS_H
#define ENG_MATERIALS_H

// Non-zero `on` logs the error "Not present"; 0 does nothing.
void EngMaterialsUseAdvancedMaterials(char on);
// Always 0.
char EngMaterialsAreAdvancedMaterialsOn();
void EngMaterialsApplyAdvancedMaterialsSetting();

// Colours red, green, blue (and alpha in the full form); shininess; the
// fade forms add an overall fade.
void EngMaterialsSetAdvancedMaterialFull(float diffuse_r, float diffuse_g, float diffuse_b, float diffuse_a,
                                         float ambient_r, float ambient_g, float ambient_b, float ambient_a,
                                         float specular_r, float specular_g, float specular_b, float specular_a,
                                         float shininess, float emission_r, float emission_g, float emission_b,
                                         float emission_a);
void EngMaterialsSetAdvancedMaterial(float diffuse_r, float diffuse_g, float diffuse_b, float ambient_r,
                                     float ambient_g, float ambient_b, float specular_r, float specular_g,
                                     float specular_b, float shininess, float emission_r, float emission_g,
                                     float emission_b);
void EngMaterialsSetAdvancedMaterialArray(float* diffuse, float* ambient, float* specular, float shininess,
                                          float* emission);
void EngMaterialsSetAdvancedMaterialWithFade(float diffuse_r, float diffuse_g, float diffuse_b, float ambient_r,
                                             float ambient_g, float ambient_b, float specular_r, float specular_g,
                                             float specular_b, float shininess, float emission_r, float emission_g,
                                             float emission_b, float fade);
void EngMaterialsSetAdvancedMaterialWithFadeArray(float* diffuse, float* ambient, float* specular, float shininess,
                                                  float* emission, float fade);
void EngMaterialsSetDefaultAdvancedMaterial();
void EngMaterialsSetAdvancedMaterialColourAndSpecular(float r, float g, float b, float specular_r, float specular_g,
                                                      float specular_b, float shininess);
void EngMaterialsSetDefaultAdvancedMaterialColourAndSpecular();
void EngMaterialsSetDefaultMaterialColour();

#endif
