// The application icon, resource 128: the program's own drawing, compiled into the program.
#pragma once

#include <QIcon>

QIcon AppIcon();
