// Placeholder so that a folder without sources yet is still a library.
namespace qsr { int EmptyTranslationUnit = 0; }
