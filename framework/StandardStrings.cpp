// setup.exe is built without exceptions (see Terminate.cpp). The standard strings
// that the text conversions use are instantiated here, in that build, so that the
// runtime's own copies, built with exceptions and bringing their unwinder and
// thread library along, stay out of the program.
#include <string>

template class std::basic_string<char>;
template class std::basic_string<wchar_t>;
