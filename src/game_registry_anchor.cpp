// Keeps the game library non-empty while subsystems are added; nothing else lives here.
namespace vantrel {
int GameLibraryAnchor() { return 0; }
}  // namespace vantrel
