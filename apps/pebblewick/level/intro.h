#pragma once

#include <string>

#include "apps/pebblewick/level/cutscene.h"

namespace quarn::pebblewick {

// The cutscene the game starts with; it loads under the logo screen.
class Intro : public Cutscene
{
public:
    Intro(const std::string& name, const std::string& scriptFilename);
    ~Intro() override;

    void startLoading() override;
};

using IntroRefPtr = quarn::core::RefPtr<Intro>;

} // namespace quarn::pebblewick
