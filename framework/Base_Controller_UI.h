// Marks the controllers of full-screen panels and popups.
#pragma once

#include "framework/Base_Controller_GameElement.h"

template <class T>
class Base_Controller_UI : public Base_Controller_GameElement<T> {};
