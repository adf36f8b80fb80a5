#include "PresetUiTestSupport.h"
