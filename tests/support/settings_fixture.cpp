#include "support/settings_fixture.h"
