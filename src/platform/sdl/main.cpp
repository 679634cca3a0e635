// Entry point of the game on SDL2 (placeholder until the SDL backend is built).
int main() { return 0; }
