// The library exists for its version resource; the tests only read the file, never load it.
extern "C" __declspec(dllexport) int quelboNumericVersionLibrary() {
    return 0;
}
