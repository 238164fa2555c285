#pragma once

#include "registration/program_registration.h"

// What the page's program registration is built with. The defaults are the
// production values; tests point them at a local endpoint.
using HomePageOptions = ProgramRegistration::Options;
