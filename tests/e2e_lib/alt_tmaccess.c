/* A second access library with the same interface as the stand-in: it
   connects only to the server "alt-server" and writes no records. Tests drop it
   beside a copy of Telvix to show that the library found there is the one used. */
#include <stdint.h>
#include <string.h>

/* The 32-bit library is stdcall and takes its export names from the stand-in's
   .def file, as the real one exports them. */
#if defined(_WIN32) && !defined(_WIN64)
#define EXPORT
#define CALL __stdcall
#elif defined(_WIN32)
#define EXPORT __declspec(dllexport)
#define CALL
#else
#define EXPORT __attribute__((visibility("default")))
#define CALL
#endif

EXPORT int16_t CALL tmInit(const char* server, const char* arg2) {
  (void)arg2;
  return server != 0 && strcmp(server, "alt-server") == 0 ? 1 : 0;
}

EXPORT int32_t CALL tmAnalogByList(int16_t count, void* adr, void* rec, const char* time,
                                   int32_t zero) {
  (void)count, (void)adr, (void)rec, (void)time, (void)zero;
  return 0;
}

EXPORT int32_t CALL tmStatusByListEx(int16_t count, void* adr, void* rec, const char* time) {
  (void)count, (void)adr, (void)rec, (void)time;
  return 0;
}
