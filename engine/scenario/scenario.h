#pragma once

// The scenario runner: parse a script, run it against a Host.
#include "engine/scenario/host.h"
#include "engine/scenario/parser.h"
#include "engine/scenario/runner.h"
