// The app's fixed settings (all constants live in the header).
#include "app/config.h"
