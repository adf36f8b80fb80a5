-- The session of run_gui_quit_test.sh: stereo tracks, each with a Corvane module, and Ardour's
-- own ACE Amplifier after the first track's module.
-- Globals set by the runner: vst3_folder, session_folder, track_modules (the module of each
-- track, in order: a Corvane module's name, or vst3:Plug-in_Name for any other VST3).
io.stdout:setvbuf("no")
ARDOUR.config():set_plugin_path_vst3(vst3_folder)
if not create_session(session_folder, "quit", 48000) then
  print("FAIL: no session made")
  return
end
local modules = {}
for m in string.gmatch(track_modules, "%S+") do modules[#modules + 1] = m end
for i, m in ipairs(modules) do
  local name = "Corvane " .. m
  if string.sub(m, 1, 5) == "vst3:" then
    m = string.sub(m, 6)
    name = string.gsub(m, "_", " ")
  end
  local tracks = Session:new_audio_track(2, 2, nil, 1, "T" .. i .. " " .. m, ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  local fx = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
  if fx:isnil() then
    print("FAIL: Ardour has no " .. name)
    return
  end
  track:add_processor_by_index(fx, 0, nil, true)
  if i == 1 then
    local amp = ARDOUR.LuaAPI.new_plugin(Session, "ACE Amplifier", ARDOUR.PluginType.Lua, "")
    if amp:isnil() then
      print("FAIL: Ardour has no ACE Amplifier")
      return
    end
    track:add_processor_by_index(amp, 1, nil, true)
  end
end
Session:save_state("", false, false, false, false, false)
print("OK session made")
