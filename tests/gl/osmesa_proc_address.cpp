// Libraries that look GL extension functions up through GLX (SOIL does) would get glvnd's
// stubs in a process that draws with OSMesa, and their calls would silently go nowhere. The
// GL tests answer those look-ups from OSMesa, as GLX answers them in the program.
#include <GL/osmesa.h>

extern "C" void (*glXGetProcAddressARB(const unsigned char* name))() {
  return reinterpret_cast<void (*)()>(OSMesaGetProcAddress(reinterpret_cast<const char*>(name)));
}
