/* The FreeType modules of the web build: TrueType outlines, hinted by the font's own
   bytecode or, for glyphs without it, by the auto-hinter, drawn anti-aliased. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
