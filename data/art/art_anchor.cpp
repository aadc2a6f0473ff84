// CMake wants one source of the library's own; the pictures live in the rcc objects.
namespace hullrefArt {
extern const int anchor = 0;
}
