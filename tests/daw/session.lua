-- Creates a session with the plug-in on a stereo track, plays noise through it, saves the
-- session and reopens it. Arguments (globals set by the runner): vst3_folder, session_folder, plugin_name.
ARDOUR.config():set_plugin_path_vst3(vst3_folder)

local function fail(msg)
  print("FAIL: " .. msg)
  os.exit(1)
end

local name = "corvane"
local s = create_session(session_folder, name, 48000)
if not s then fail("cannot create the session") end

local tracks = Session:new_audio_track(2, 2, nil, 1, "Fx", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local track = tracks:front()
if not track then fail("cannot add a track") end

local noise = ARDOUR.LuaAPI.new_plugin(Session, "ACE Noise", ARDOUR.PluginType.Lua, "")
if noise:isnil() then fail("no noise generator") end
track:add_processor_by_index(noise, 0, nil, true)

-- Listing the plug-ins makes Ardour read the scanner's cache.
local known = false
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.name == plugin_name and p.type == ARDOUR.PluginType.VST3 then known = true end
end
if not known then fail("the scan did not find " .. plugin_name) end

local fx = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, ARDOUR.PluginType.VST3, "")
if fx:isnil() then fail("Ardour does not know " .. plugin_name) end
track:add_processor_by_index(fx, 1, nil, true)

Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(3000000)
local peak = track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
print(string.format("peak %.2f dBFS", peak))
if not (peak > -60 and peak < 20) then fail("no sensible signal through " .. plugin_name) end

Session:save_state("", false, false, false, false, false)
close_session()

local s2 = load_session(session_folder, name)
if not s2 then fail("cannot reopen the session") end
local found = false
for t in Session:get_routes():iter() do
  local i = 0
  while true do
    local proc = t:nth_plugin(i)
    if proc:isnil() then break end
    print("reopened with " .. proc:display_name())
    if proc:display_name() == plugin_name then found = true end
    i = i + 1
  end
end
if not found then fail(plugin_name .. " is missing after reopening") end
print("OK " .. plugin_name)
-- The session tool can linger on exit with a session loaded; the result is in.
os.exit(0)
