// Holds the calendar time still for the kvhost test, which compares the
// output of separate runs whose dither is seeded from the time.
#include <time.h>

time_t time(time_t* t) {
  if (t) *t = 1;
  return 1;
}
