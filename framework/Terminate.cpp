// setup.exe has no console to print an uncaught exception's demangled name to;
// replacing the runtime's verbose handler keeps its demangler out of the program.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx
