// Scripted headless play: one command per line, run on the fixed clock. Blank lines and lines
// starting with "#" are skipped. An unknown command, a bad argument or a failed action stops
// the run with a message naming the line (exit code 2); a normal end exits 0.
//   wait SECONDS | frames N            advance the clock
//   tap PATH                           click the node at that scene path, through the raycast
//                                      (a word in double quotes may hold spaces)
//   coins N | props ADD UNDO HINT      set the player's coins, or the three prop stocks
//   drag PATH DX                       a horizontal drag of DX screen pixels from the node's centre
//   clock SECONDS                      move the local wall clock forward, without running frames
//   state                              print one JSON line with the game's state
//   shot FILE.png                      save the current frame
//   quit                               stop here
// Other layers add commands (the running level's tubes, the ads, keys and pad buttons) and
// sections of the state.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class Engine;
class GameObject;

class ScriptRunner {
public:
    // Returns false with `error` filled when the command cannot be carried out.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    using StateSection = std::function<nlohmann::json()>;

    ScriptRunner(Engine& engine, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    void AddStateSection(const std::string& name, StateSection section);
    int Run(std::istream& in, const std::string& sourceName);

    // The node at a scene path: the screen object's name, then child names joined by "/".
    static GameObject* FindByScenePath(const std::string& path);
    static bool ParseNumber(const std::string& text, double& out);
    nlohmann::json State() const;

private:
    bool Execute(const std::vector<std::string>& words, std::string& error);

    Engine& engine;
    std::ostream& out;
    std::map<std::string, Command> commands;
    std::vector<std::pair<std::string, StateSection>> sections;
    bool quit = false;
};
