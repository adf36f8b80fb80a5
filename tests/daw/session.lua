-- Phase "create": a session with the plug-in on a stereo track, noise played through it, saved.
-- Phase "reopen": the saved session loaded again, with the plug-in still in place and the
-- parameter the create phase set still at its value.
-- Globals set by the runner: vst3_folder, session_folder, plugin_name, phase.
io.stdout:setvbuf("no")
ARDOUR.config():set_plugin_path_vst3(vst3_folder)

local function fail(msg)
  print("FAIL: " .. msg)
end

local name = "corvane"
-- The plug-in's second parameter (every module's first continuous one) and the value it is given.
local param_index = 1
local param_value = 0.8

local function create()
  if not create_session(session_folder, name, 48000) then return fail("cannot create the session") end

  -- Listing the plug-ins makes Ardour read the scanner's cache.
  local known = false
  for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if p.name == plugin_name and p.type == ARDOUR.PluginType.VST3 then known = true end
  end
  if not known then return fail("the scan did not find " .. plugin_name) end

  local tracks = Session:new_audio_track(2, 2, nil, 1, "Fx", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  if not track then return fail("cannot add a track") end

  local noise = ARDOUR.LuaAPI.new_plugin(Session, "ACE Noise", ARDOUR.PluginType.Lua, "")
  if noise:isnil() then return fail("no noise generator") end
  track:add_processor_by_index(noise, 0, nil, true)

  local fx = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, ARDOUR.PluginType.VST3, "")
  if fx:isnil() then return fail("Ardour cannot instantiate " .. plugin_name) end
  track:add_processor_by_index(fx, 1, nil, true)
  if not ARDOUR.LuaAPI.set_processor_param(fx, param_index, param_value) then
    return fail("cannot set parameter " .. param_index)
  end

  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(3000000)
  local peak = track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(500000)
  print(string.format("peak %.2f dBFS", peak))
  if not (peak > -60 and peak < 20) then return fail("no sensible signal through " .. plugin_name) end

  Session:save_state("", false, false, false, false, false)
  print("OK saved")
end

local function reopen()
  if not load_session(session_folder, name) then return fail("cannot reopen the session") end
  for t in Session:get_routes():iter() do
    local i = 0
    while true do
      local proc = t:nth_plugin(i)
      if proc:isnil() then break end
      print("reopened with " .. proc:display_name())
      if proc:display_name() == plugin_name then
        local value = ARDOUR.LuaAPI.get_processor_param(proc, param_index, true)
        print(string.format("parameter %d is %.4f", param_index, value))
        if math.abs(value - param_value) > 1e-3 then
          return fail("the saved state did not restore parameter " .. param_index)
        end
        print("OK reopened")
        return
      end
      i = i + 1
    end
  end
  fail(plugin_name .. " is missing after reopening")
end

if phase == "create" then create() else reopen() end
