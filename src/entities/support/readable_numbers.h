#pragma once

class DXF_Entity;

// Whether every number the entity keeps (and writes) is a number. A
// transformation of finite values can overflow into NaN (infinity minus
// infinity), and a file holding "NaN" reads back nowhere; an infinity is
// written as 1E999 and reads back as itself.
bool numbers_read_back(const DXF_Entity& entity);
